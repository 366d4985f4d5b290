/*
 * Relabels widgets and actions from a language table. Objects are collected depth-first below a
 * root, skipping nested forms. Each object gets a dotted key from the object names up to its form;
 * its caption and "short|long" hint are looked up by that key and applied according to its kind.
 * Form status, exclusion from relabelling and the raw hint are all kept as dynamic properties on
 * the objects themselves. So MarkAsForm and MarkNotRelabelled must be called before ApplyLanguage
 * or LanguageLines walks the tree.
 */
#include "app/Language.h"

#include <QAbstractButton>
#include <QAction>
#include <QFileDialog>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QToolButton>

#include "app/FileDialog.h"
#include "core/StringHashtable.h"

namespace gelmira {

namespace {

// Names of the dynamic properties; set with setProperty and read back with property(), so they
// need no declaration.
constexpr const char* FormProperty = "gelmiraForm";
constexpr const char* NotRelabelledProperty = "gelmiraNotRelabelled";
constexpr const char* HintProperty = "hint";

// Qt names some of its own helper widgets ("qt_scrollarea_viewport"); they are not ours.
QString OwnName(const QObject* object) {
    const QString name = object->objectName();
    return name.startsWith(QLatin1String("qt_")) ? QString() : name;
}

// A menu item: an action inside a menu, but not the action that stands for a submenu.
const QAction* AsMenuItem(const QObject* object) {
    const auto* action = qobject_cast<const QAction*>(object);
    // Separators and actions that open a submenu are not menu items. Actions whose parent is not a
    // menu, such as the command actions, are not menu items either.
    if (action == nullptr || action->isSeparator() || action->menu() != nullptr) {
        return nullptr;
    }
    return qobject_cast<const QMenu*>(action->parent()) != nullptr ? action : nullptr;
}

// Menu items are tested first, as QAction is not a widget. Kinds that match no branch keep their
// text unchanged.
void SetComponentText(QObject* component, const QString& text) {
    if (AsMenuItem(component) != nullptr) {
        static_cast<QAction*>(component)->setText(text);
    } else if (auto* menu = qobject_cast<QMenu*>(component)) {
        menu->setTitle(text);
    } else if (auto* button = qobject_cast<QAbstractButton*>(component)) {
        button->setText(text);
    } else if (auto* label = qobject_cast<QLabel*>(component)) {
        label->setText(text);
    } else if (auto* dialog = qobject_cast<TFileDialog*>(component)) {
        dialog->Title = text;
    } else if (auto* group = qobject_cast<QGroupBox*>(component)) {
        group->setTitle(text);
    } else if (auto* edit = qobject_cast<QLineEdit*>(component)) {
        edit->setText(text);
    }
}

void CollectComponents(QObject* parent, QList<QObject*>& components) {
    for (QObject* child : parent->children()) {
        // A nested form is skipped together with its whole subtree: the continue comes before both
        // the append and the recursion.
        if (IsForm(child)) {
            continue;
        }
        components.append(child);
        // A file dialog is one component; Qt's own dialog widgets are not part of the form.
        if (qobject_cast<QFileDialog*>(child) == nullptr) {
            CollectComponents(child, components);
        }
    }
}

}  // namespace

void MarkAsForm(QObject* form) {
    form->setProperty(FormProperty, true);
}

bool IsForm(const QObject* object) {
    return object->property(FormProperty).toBool();
}

void MarkNotRelabelled(QObject* component) {
    component->setProperty(NotRelabelledProperty, true);
}

// A name beginning "qt_" counts as no name, so Qt's helper widgets are never relabelled.
bool IsRelabelled(const QObject* component) {
    return !OwnName(component).isEmpty() && !component->property(NotRelabelledProperty).toBool();
}

QString ComponentPath(const QObject* component) {
    QString path;
    // Walks upwards, prepending each name, and stops after the form's own name. Example: action
    // "Drehen1801" in menu "Bearbeiten" in "MainMenu" in form "MainWin" gives
    // "MainWin.MainMenu.Bearbeiten.Drehen1801". Without a form above, the walk runs to the top
    // object.
    for (const QObject* object = component; object != nullptr; object = object->parent()) {
        if (const QString name = OwnName(object); !name.isEmpty()) {
            path = path.isEmpty() ? name : name + '.' + path;
        }
        if (IsForm(object)) {
            break;
        }
    }
    return path;
}

QList<QObject*> ComponentsOf(QObject* root) {
    QList<QObject*> components;
    CollectComponents(root, components);
    return components;
}

void ApplyLanguage(const TStringHashtable& table, QObject* root) {
    for (QObject* component : ComponentsOf(root)) {
        if (!IsRelabelled(component)) {
            continue;
        }
        const QString path = ComponentPath(component);
        // An empty lookup result counts as absent, so the table cannot blank a caption.
        if (const std::string text = table.Lookup(path.toStdString()); !text.empty()) {
            SetComponentText(component, QString::fromStdString(text));
        }
        // Only kinds that TakesHint accepts receive hints, even when the table holds one for
        // another kind.
        if (const std::string hint = table.Lookup((path + ".Hint").toStdString());
            !hint.empty() && TakesHint(component)) {
            SetHint(component, QString::fromStdString(hint));
        }
    }
}

QString ComponentText(const QObject* component) {
    if (const QAction* item = AsMenuItem(component)) {
        return item->text();
    }
    if (const auto* menu = qobject_cast<const QMenu*>(component)) {
        return menu->title();
    }
    if (const auto* button = qobject_cast<const QAbstractButton*>(component)) {
        return button->text();
    }
    if (const auto* label = qobject_cast<const QLabel*>(component)) {
        return label->text();
    }
    if (const auto* dialog = qobject_cast<const TFileDialog*>(component)) {
        return dialog->Title;
    }
    if (const auto* group = qobject_cast<const QGroupBox*>(component)) {
        return group->title();
    }
    if (const auto* edit = qobject_cast<const QLineEdit*>(component)) {
        return edit->text();
    }
    return QString();
}

bool TakesHint(const QObject* component) {
    return AsMenuItem(component) != nullptr || qobject_cast<const QMenu*>(component) != nullptr ||
           qobject_cast<const QToolButton*>(component) != nullptr ||
           qobject_cast<const QLabel*>(component) != nullptr;
}

void SetHint(QObject* component, const QString& hint) {
    // The raw hint is kept as well, so LanguageWriter can write it back with Hint.
    component->setProperty(HintProperty, hint);
    const QString shortHint = ShortHint(hint);
    const QString longHint = LongHint(hint);
    if (auto* action = qobject_cast<QAction*>(component)) {
        action->setToolTip(shortHint);
        action->setStatusTip(longHint);
    } else if (auto* menu = qobject_cast<QMenu*>(component)) {
        // A menu's hint goes on the action that stands for it in its parent menu or menu bar.
        menu->menuAction()->setToolTip(shortHint);
        menu->menuAction()->setStatusTip(longHint);
    } else if (auto* widget = qobject_cast<QWidget*>(component)) {
        widget->setToolTip(shortHint);
        widget->setStatusTip(longHint);
    }
}

QString Hint(const QObject* component) {
    return component->property(HintProperty).toString();
}

QString ShortHint(const QString& hint) {
    // With no bar the whole hint is both the short and the long part. Example: "Inhalt|Zeigt die
    // Hilfe" gives "Inhalt" and "Zeigt die Hilfe".
    return hint.section('|', 0, 0);
}

QString LongHint(const QString& hint) {
    const qsizetype bar = hint.indexOf('|');
    return bar < 0 ? hint : hint.mid(bar + 1);
}

// German umlauts and ß are spelt out, every other character outside ASCII letters and digits (such
// as "&", spaces and dots) is dropped, and "1" is appended. Example: "Alle löschen" gives
// "Alleloeschen1", and "Info..." gives "Info1".
QString MenuItemName(const QString& caption) {
    QString name;
    for (const QChar c : caption) {
        switch (c.unicode()) {
            case u'ä':
                name += "ae";
                break;
            case u'ö':
                name += "oe";
                break;
            case u'ü':
                name += "ue";
                break;
            case u'Ä':
                name += "Ae";
                break;
            case u'Ö':
                name += "Oe";
                break;
            case u'Ü':
                name += "Ue";
                break;
            case u'ß':
                name += "ss";
                break;
            default:
                if ((c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9')) {
                    name += c;
                }
        }
    }
    return name + '1';
}

}  // namespace gelmira
