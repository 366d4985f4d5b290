/*
 * Builds the spot data window as a fixed-size grid of caption and value label pairs taken from
 * Rows, with a scale note beside the quality row and a close button across the bottom. The value
 * labels are found again by their object names, so ShowValues and ShowMatchLines depend on the
 * names given here. ShowValues fills the ten labels of the spot's own data, and ShowMatchLines
 * fills the three match lines. hideEvent emits Hidden only for hides the program asks for.
 */
#include "app/SpotInfoWin.h"

#include <QGridLayout>
#include <QHideEvent>
#include <QLabel>
#include <QPushButton>

#include <string_view>

#include "app/Language.h"
#include "document/SpotInfo.h"

namespace gelmira {

namespace {

// The rows of the window: the caption's name and German text, the value label's name.
struct InfoRow {
    const char* CaptionName;
    const char* Caption;
    const char* ValueName;
};

// The order here is the order of the rows on screen. Value looks labels up by these ValueName
// strings, so the names used in ShowValues and ShowMatchLines must match them.
constexpr InfoRow Rows[] = {
    {"CaptionSpot", "Punkt:", "LabelSpot"},
    {"CaptionX", "Pos. x:", "LabelX"},
    {"CaptionY", "Pos. y:", "LabelY"},
    {"CaptionFlag", "Flag:", "LabelFlag"},
    {"CaptionFlaeche", "Fläche:", "LabelFlaeche"},
    {"CaptionInt", "Intensität:", "LabelInt"},
    {"CaptionMaxInt", "max. Int.:", "LabelMaxInt"},
    {"CaptionGuete", "Spotgüte:", "LabelGuete"},
    {"CaptionPI", "PI:", "LabelPI"},
    {"CaptionMol", "Mol. Gew.:", "LabelMol"},
    {"CaptionKalInt", "Kalib. Intensität:", "LabelKalInt"},
    {"CaptionMatchSpots", "MatchSpots:", "LabelMatchSpots"},
    {"CaptionStatus", "Matchstatus:", "LabelStatus"},
};

}  // namespace

TSpotInfoWin::TSpotInfoWin(QWidget* parent)
    : QWidget(parent, Qt::Tool), buttonClose_(new QPushButton("Schließen", this)) {
    setObjectName("SpotInfoWin");
    MarkAsForm(this);
    setWindowTitle("SpotInfo");

    auto* layout = new QGridLayout(this);
    int row = 0;
    for (const InfoRow& info : Rows) {
        auto* caption = new QLabel(QString::fromUtf8(info.Caption), this);
        caption->setObjectName(info.CaptionName);
        auto* value = new QLabel(this);
        value->setObjectName(info.ValueName);
        value->setMinimumWidth(90);
        value->setTextInteractionFlags(Qt::TextSelectableByMouse);
        // Values, not texts of a language.
        MarkNotRelabelled(value);
        layout->addWidget(caption, row, 0);
        layout->addWidget(value, row, 1);
        // Only the quality row has a third column; the close button spans all three columns so
        // that it is centred under the whole grid.
        if (std::string_view(info.ValueName) == "LabelGuete") {
            auto* scale = new QLabel("(10 = perfekt)", this);
            scale->setObjectName("CaptionPerfekt");
            // A language file cannot hold a text with "=", so this one stays as it is.
            MarkNotRelabelled(scale);
            layout->addWidget(scale, row, 2);
        }
        ++row;
    }
    buttonClose_->setObjectName("ButtonClose");
    connect(buttonClose_, &QPushButton::clicked, this, &QWidget::hide);
    layout->addWidget(buttonClose_, row, 0, 1, 3, Qt::AlignHCenter);
    // With SetFixedSize the window takes its layout's size hint and the user cannot resize it.
    layout->setSizeConstraint(QLayout::SetFixedSize);
}

QLabel* TSpotInfoWin::Value(const char* name) const {
    // Direct children are enough, because every label is created with this window as its parent.
    return findChild<QLabel*>(name, Qt::FindDirectChildrenOnly);
}

void TSpotInfoWin::ShowValues(const SpotInfoTexts& values) {
    // The entries hold references into `values`, so nothing is copied and the table lives only for
    // this call.
    const struct {
        const char* Name;
        const std::string& Text;
    } labels[] = {
        {"LabelSpot", values.Spot},       {"LabelX", values.X},
        {"LabelY", values.Y},             {"LabelFlag", values.Flag},
        {"LabelFlaeche", values.Flaeche}, {"LabelInt", values.Int},
        {"LabelMaxInt", values.MaxInt},   {"LabelGuete", values.Guete},
        {"LabelPI", values.PI},           {"LabelMol", values.Mol},
    };
    for (const auto& label : labels) {
        Value(label.Name)->setText(QString::fromStdString(label.Text));
    }
}

void TSpotInfoWin::ShowMatchLines(const QString& kalInt, const QString& matchSpots,
                                  const QString& status) {
    Value("LabelKalInt")->setText(kalInt);
    Value("LabelMatchSpots")->setText(matchSpots);
    Value("LabelStatus")->setText(status);
}

void TSpotInfoWin::hideEvent(QHideEvent* event) {
    QWidget::hideEvent(event);
    // The window system hides it with a minimised program; that is no hiding of the window.
    if (!event->spontaneous()) {
        emit Hidden();
    }
}

}  // namespace gelmira
