#pragma once

// The help window: shows the help pages (HTML) with back, contents and close buttons.

#include <QUrl>
#include <QWidget>

class QPushButton;
class QTextBrowser;

namespace gelmira {

class THelpWin : public QWidget {
    Q_OBJECT
public:
    explicit THelpWin(QWidget* parent = nullptr);

    // Shows the page `fileName` and makes it the contents page. When it does not exist,
    // `notFound` and the path are shown instead.
    void ShowFile(const QString& fileName, const QString& notFound);

    QTextBrowser* Browser() const { return browser_; }
    QPushButton* BackButton() const { return backButton_; }
    QPushButton* HomeButton() const { return homeButton_; }
    QPushButton* CloseButton() const { return closeButton_; }

private:
    QTextBrowser* browser_;
    QPushButton* backButton_;
    QPushButton* homeButton_;
    QPushButton* closeButton_;
};

}  // namespace gelmira
