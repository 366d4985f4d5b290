// gelmira-cli edit: applies a lab's list of hand corrections to a gel, click by click as
// the tools of the gel window take them, and saves the gel.
//
// The list has one action a line; "#" starts a comment. Coordinates are 0-based image
// pixels, x from the left, y from the top, as the status line shows them:
//   delete X Y                     a click with the delete tool
//   wand X Y                       a click with the magic wand
//   area|join|split|add X1 Y1 ...  the polygon's clicks in order, closed by a double-click
//   undo                           the undo command
//   rotate 180|cw|ccw|mirror-h|mirror-v
// The whole list is read and checked before the first action runs, so that a mistake in it
// never leaves a gel half corrected.

#include <charconv>
#include <fstream>
#include <new>
#include <ostream>
#include <sstream>

#include "cli/Commands.h"
#include "document/GelDocument.h"
#include "document/GelView.h"
#include "editing/LabelEdits.h"
#include "editing/SpotTools.h"
#include "editing/ToolMode.h"
#include "editing/Transforms.h"

namespace gelmira::cli {

namespace {

enum class ActionKind { Click, Polygon, Undo, Turn };

struct EditAction {
    int Line = 0;  // 1-based line of the list
    ActionKind Kind = ActionKind::Click;
    Tool Mode = Tool::None;         // Click and Polygon
    std::vector<PolyPoint> Points;  // Click: the one pixel; Polygon: its clicks in order
    LabelTransform Turn{};          // Turn
};

struct ToolName {
    const char* Name;
    Tool Mode;
};

constexpr ToolName ClickTools[] = {{"delete", Tool::EditLoeschen}, {"wand", Tool::EditZauber}};
constexpr ToolName PolygonTools[] = {{"area", Tool::BereichLoeschen},
                                     {"join", Tool::EditVerbind},
                                     {"split", Tool::EditTrennen},
                                     {"add", Tool::EditNeu}};

template <std::size_t N>
const ToolName* FindTool(const ToolName (&tools)[N], const std::string& word) {
    for (const ToolName& tool : tools) {
        if (word == tool.Name) {
            return &tool;
        }
    }
    return nullptr;
}

std::vector<std::string> Words(const std::string& line) {
    std::istringstream stream(line.substr(0, line.find('#')));
    std::vector<std::string> words;
    for (std::string word; stream >> word;) {
        words.push_back(word);
    }
    return words;
}

// The malformed lines of a list, each as "LIST:LINE: what is wrong".
class ListMistakes {
public:
    explicit ListMistakes(std::string list) : list_(std::move(list)) {}
    void Add(int line, const std::string& text) {
        text_ += list_ + ':' + std::to_string(line) + ": " + text + '\n';
    }
    bool Any() const { return !text_.empty(); }
    const std::string& Text() const { return text_; }

private:
    std::string list_;
    std::string text_;
};

// Reads the coordinates after the tool's name; false, with the mistake noted, when one is
// no whole number.
bool ReadNumbers(const std::vector<std::string>& words, int line, ListMistakes& mistakes,
                 std::vector<int32_t>& numbers) {
    for (std::size_t i = 1; i < words.size(); ++i) {
        const std::string& word = words[i];
        int32_t number = 0;
        const auto [end, error] = std::from_chars(word.data(), word.data() + word.size(), number);
        if (error != std::errc() || end != word.data() + word.size()) {
            mistakes.Add(line, words[0] + ": " + word + " is not a pixel coordinate");
            return false;
        }
        numbers.push_back(number);
    }
    return true;
}

std::vector<PolyPoint> Points(const std::vector<int32_t>& numbers) {
    std::vector<PolyPoint> points;
    for (std::size_t i = 0; i + 1 < numbers.size(); i += 2) {
        points.push_back({numbers[i], numbers[i + 1]});
    }
    return points;
}

// One line of the list; a line with nothing but a comment gives no action.
void ParseLine(const std::string& text, int line, ListMistakes& mistakes,
               std::vector<EditAction>& actions) {
    const std::vector<std::string> words = Words(text);
    if (words.empty()) {
        return;
    }
    EditAction action;
    action.Line = line;
    const std::string& name = words[0];
    std::vector<int32_t> numbers;
    if (const ToolName* tool = FindTool(ClickTools, name)) {
        action.Kind = ActionKind::Click;
        action.Mode = tool->Mode;
        if (!ReadNumbers(words, line, mistakes, numbers)) {
            return;
        }
        if (numbers.size() != 2) {
            mistakes.Add(line, name + " takes one pixel X Y");
            return;
        }
    } else if (const ToolName* tool = FindTool(PolygonTools, name)) {
        action.Kind = ActionKind::Polygon;
        action.Mode = tool->Mode;
        if (!ReadNumbers(words, line, mistakes, numbers)) {
            return;
        }
        if (numbers.empty()) {
            mistakes.Add(line, name + " takes the points X1 Y1 X2 Y2 ... of its polygon");
            return;
        }
        if (numbers.size() % 2 != 0) {
            mistakes.Add(line, name + ": the coordinates must come in pairs X Y, there are " +
                                   std::to_string(numbers.size()));
            return;
        }
    } else if (name == "undo") {
        action.Kind = ActionKind::Undo;
        if (words.size() != 1) {
            mistakes.Add(line, "undo takes nothing after it");
            return;
        }
    } else if (name == "rotate") {
        action.Kind = ActionKind::Turn;
        if (words.size() != 2 || !TurnByName(words[1], action.Turn)) {
            mistakes.Add(line, "rotate takes one of 180, cw, ccw, mirror-h, mirror-v");
            return;
        }
    } else {
        mistakes.Add(line, "unknown action " + name +
                               " (delete, wand, area, join, split, add, undo, rotate)");
        return;
    }
    action.Points = Points(numbers);
    actions.push_back(std::move(action));
}

// The actions of the whole list, with a line end of CR LF read as one of LF.
std::vector<EditAction> ParseList(const std::string& text, ListMistakes& mistakes) {
    std::vector<EditAction> actions;
    std::istringstream lines(text);
    int line = 0;
    for (std::string row; std::getline(lines, row);) {
        ++line;
        if (!row.empty() && row.back() == '\r') {
            row.pop_back();
        }
        ParseLine(row, line, mistakes, actions);
    }
    return actions;
}

// Every point must lie inside the image as it is when its line runs: a 90-degree turn
// before it has exchanged width and height.
void CheckPoints(const std::vector<EditAction>& actions, int32_t width, int32_t height,
                 ListMistakes& mistakes) {
    for (const EditAction& action : actions) {
        if (action.Kind == ActionKind::Turn && SwapsSides(action.Turn)) {
            std::swap(width, height);
        }
        for (const PolyPoint& point : action.Points) {
            if (point.X < 0 || point.Y < 0 || point.X >= width || point.Y >= height) {
                mistakes.Add(action.Line, "pixel " + std::to_string(point.X) + ' ' +
                                              std::to_string(point.Y) + " lies outside the " +
                                              std::to_string(width) + " x " +
                                              std::to_string(height) + " image");
                break;
            }
        }
    }
}

// Runs one action as the window would run it; false when a tool refused it.
bool RunAction(const EditAction& action, SpotTools& tools, LabelEdits& edits,
               LineMessages& messages) {
    const int before = messages.Count();
    messages.At(action.Line);
    NoProgress progress;
    switch (action.Kind) {
        case ActionKind::Click:
            tools.MouseDown(action.Mode, action.Points[0].X, action.Points[0].Y);
            break;
        case ActionKind::Polygon:
            for (const PolyPoint& point : action.Points) {
                tools.MouseDown(action.Mode, point.X, point.Y);
            }
            tools.DblClick(action.Mode);
            // The system sends a mouse-down with the double-click; the polygon swallows it.
            tools.MouseDown(action.Mode, action.Points.back().X, action.Points.back().Y);
            break;
        case ActionKind::Undo:
            edits.Undo(messages, progress);
            break;
        case ActionKind::Turn:
            TransformGel(edits, action.Turn, progress);
            break;
    }
    return messages.Count() == before;
}

bool ReadList(const std::string& path, std::string& text) {
    std::ifstream file(path, std::ios::binary);
    if (!file) {
        return false;
    }
    std::ostringstream content;
    content << file.rdbuf();
    text = content.str();
    return !file.bad();
}

int EditGel(const std::string& image, const std::string& list, const CliContext& context) {
    std::string text;
    if (!ReadList(list, text)) {
        context.Err << "gelmira-cli edit: cannot read the edit list " << list << '\n';
        return ExitFailed;
    }
    ListMistakes mistakes(list);
    const std::vector<EditAction> actions = ParseList(text, mistakes);
    if (mistakes.Any()) {
        context.Err << mistakes.Text();
        return ExitUsage;
    }

    CliUserInterface ui(context.Language, context.Err, image);
    Workspace workspace;
    GelDocument* opened = OpenGelToChange(workspace, image, ui, context.Err, "not edited");
    if (opened == nullptr) {
        return ExitFailed;
    }
    GelDocument& document = *opened;
    CheckPoints(actions, document.ImgWidth(), document.ImgHeight(), mistakes);
    if (mistakes.Any()) {
        context.Err << mistakes.Text();
        return ExitUsage;
    }

    LabelEdits edits(document);
    GelView view;
    LineMessages messages(context.Language, context.Err, list);
    SpotTools tools(edits, view, messages);
    int refused = 0;
    for (const EditAction& action : actions) {
        if (!RunAction(action, tools, edits, messages)) {
            ++refused;
        }
    }
    NoProgress progress;
    if (!document.Save(ui, progress)) {
        return ExitFailed;
    }
    context.Out << image << ": " << actions.size() << " actions, " << refused << " refused, "
                << document.ExistingSpots() << " spots\n";
    return refused == 0 ? ExitOk : ExitFailed;
}

}  // namespace

int RunEdit(const std::vector<std::string>& arguments, const CliContext& context) {
    // Everything after "--" is a file name, so the first "--" itself is dropped.
    std::vector<std::string> files;
    bool named = false;
    for (const std::string& argument : arguments) {
        if (argument == "--" && !named) {
            named = true;
        } else {
            files.push_back(argument);
        }
    }
    if (files.size() != 2) {
        context.Err << "gelmira-cli edit: give one image and one edit list\n";
        return ExitUsage;
    }
    try {
        return EditGel(files[0], files[1], context);
    } catch (const std::bad_alloc&) {
        CliUserInterface ui(context.Language, context.Err, files[0]);
        ui.Ask(Message::Text("Gelmira"), Message::Key(OutOfMemoryKey), Buttons::Ok, Icon::Warning);
        return ExitFailed;
    }
}

}  // namespace gelmira::cli
