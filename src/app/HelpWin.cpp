/*
 * A top-level help window: a text browser shows a help page, with buttons to go back, return to
 * the first page shown and close. ShowFile loads a page and clears the history, so Back follows
 * the browser's backwardAvailable signal from there.
 */
#include "app/HelpWin.h"

#include <QFileInfo>
#include <QHBoxLayout>
#include <QPushButton>
#include <QTextBrowser>
#include <QVBoxLayout>

#include "app/Language.h"

namespace gelmira {

THelpWin::THelpWin(QWidget* parent)
    : QWidget(parent, Qt::Window),
      browser_(new QTextBrowser(this)),
      backButton_(new QPushButton("Zurück", this)),
      homeButton_(new QPushButton("Inhalt", this)),
      closeButton_(new QPushButton("Schließen", this)) {
    setObjectName("HelpWin");
    MarkAsForm(this);
    setWindowTitle("Hilfe");
    resize(720, 560);

    backButton_->setObjectName("BackButton");
    homeButton_->setObjectName("HomeButton");
    closeButton_->setObjectName("CloseButton");
    // There is nothing to go back to until the browser reports history; the connection below keeps
    // this in step.
    backButton_->setEnabled(false);
    // Links between the help pages stay in this window; links elsewhere go to the browser.
    browser_->setOpenExternalLinks(true);

    connect(backButton_, &QPushButton::clicked, browser_, &QTextBrowser::backward);
    connect(homeButton_, &QPushButton::clicked, browser_, &QTextBrowser::home);
    connect(closeButton_, &QPushButton::clicked, this, &QWidget::close);
    connect(browser_, &QTextBrowser::backwardAvailable, backButton_, &QPushButton::setEnabled);

    auto* buttons = new QHBoxLayout;
    buttons->addWidget(backButton_);
    buttons->addWidget(homeButton_);
    buttons->addStretch();
    buttons->addWidget(closeButton_);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(buttons);
    layout->addWidget(browser_);
}

void THelpWin::ShowFile(const QString& fileName, const QString& notFound) {
    // A missing file shows the message and the path instead, and Home is disabled because no page
    // was loaded for it to return to.
    if (!QFileInfo(fileName).isFile()) {
        browser_->clearHistory();
        browser_->setPlainText(notFound + ' ' + fileName);
        homeButton_->setEnabled(false);
        return;
    }
    browser_->clearHistory();
    // With the history cleared, this page becomes the one Home returns to.
    browser_->setSource(QUrl::fromLocalFile(fileName));
    homeButton_->setEnabled(true);
}

}  // namespace gelmira
