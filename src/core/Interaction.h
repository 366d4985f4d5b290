#pragma once

// How the GUI-free layers talk to the user: questions and messages go through a
// UserInterface, progress of long operations through a Progress. The window layer shows
// real message boxes and the status line; tests answer from a script; the command-line
// tool prints.

#include <string>
#include <string_view>
#include <vector>

namespace gelmira {

class TStringHashtable;

// A text to show: literal pieces and message keys in order. The keys are looked up in the
// language table when the text is shown, so the same message reads in either language.
class Message {
public:
    struct Piece {
        bool IsKey = false;
        std::string Value;

        bool operator==(const Piece&) const = default;
    };

    Message() = default;
    static Message Key(std::string key) { return Message().AddKey(std::move(key)); }
    static Message Text(std::string text) { return Message().AddText(std::move(text)); }

    Message& AddKey(std::string key) {
        pieces_.push_back(Piece{true, std::move(key)});
        return *this;
    }
    Message& AddText(std::string text) {
        pieces_.push_back(Piece{false, std::move(text)});
        return *this;
    }

    const std::vector<Piece>& Pieces() const { return pieces_; }
    // The same pieces in the same order: a key and its text are not equal.
    bool operator==(const Message&) const = default;
    bool Empty() const { return pieces_.empty(); }
    // The message keys, in order.
    std::vector<std::string> Keys() const;
    // The text with every key replaced by its text in the table (empty when absent).
    std::string Resolve(const TStringHashtable& language) const;

private:
    std::vector<Piece> pieces_;
};

enum class Buttons { Ok, OkCancel, YesNo, YesNoCancel };
enum class Icon { None, Information, Question, Warning, Error };
enum class Answer { Ok, Cancel, Yes, No };

class UserInterface {
public:
    virtual ~UserInterface() = default;
    // Shows a modal message and returns the button the user chose.
    virtual Answer Ask(const Message& title, const Message& text, Buttons buttons, Icon icon) = 0;
};

// The status text (Panel1) and the progress bar (Gauge, 0..100) of the main window.
class Progress {
public:
    virtual ~Progress() = default;
    // Writes the status text; an empty message clears it.
    virtual void SetStatus(const Message& text) = 0;
    // Shows the progress bar (when hidden) at the given percentage.
    virtual void SetGauge(int percent) = 0;
    virtual void HideGauge() = 0;
};

// A Progress that shows nothing, for callers without a status line.
class NoProgress final : public Progress {
public:
    void SetStatus(const Message&) override {}
    void SetGauge(int) override {}
    void HideGauge() override {}
};

}  // namespace gelmira
