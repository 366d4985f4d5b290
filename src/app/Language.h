#pragma once

// Relabelling windows from the language table. A component's key is its dotted path of
// object names from its form: "MainWin.MainMenu.Bearbeiten.Drehen1801" for a menu item,
// "MainWin.ToolBarDatei.SpeedOeffnen" for a tool button; the suffix ".Hint" addresses its
// hint. Hints read "short|long": the tool tip shows the short part, the status line the
// long one.

#include <QList>
#include <QString>

class QObject;

namespace gelmira {

class TStringHashtable;

// Forms start component paths; relabelling one form never reaches into another.
void MarkAsForm(QObject* form);

// Gives a component the name the language file knows it by, and returns it.
template <typename Widget>
Widget* Named(Widget* widget, const char* name) {
    widget->setObjectName(name);
    return widget;
}
bool IsForm(const QObject* object);
// Components the language leaves alone (the recent-file entries).
void MarkNotRelabelled(QObject* component);

// Whether the language relabels the component: it has a name of its own and is not marked.
bool IsRelabelled(const QObject* component);

// The dotted path of `component` from its form; nameless components add nothing.
QString ComponentPath(const QObject* component);

// Relabels every component below `root` whose key the table holds; absent keys leave the
// texts as they are. The root itself keeps its caption.
void ApplyLanguage(const TStringHashtable& table, QObject* root);

// The caption a component shows, for the kinds the language relabels; empty otherwise.
QString ComponentText(const QObject* component);
// Whether the language sets hints of components of this kind.
bool TakesHint(const QObject* component);
// Stores a "short|long" hint: tool tip = short part, status tip = long part.
void SetHint(QObject* component, const QString& hint);
QString Hint(const QObject* component);
QString ShortHint(const QString& hint);
QString LongHint(const QString& hint);

// The object name of a menu item made from its German caption: "&Drehen 180°" gives
// "Drehen1801".
QString MenuItemName(const QString& caption);

// Every component below `root` in the order the language walks them: children in order,
// each followed by its own children; other forms and the insides of file dialogs are left
// out.
QList<QObject*> ComponentsOf(QObject* root);

}  // namespace gelmira
