#pragma once

// The commands of the main window as data: name, German caption, category, shortcut, when
// the command is enabled, how its check mark behaves and which tool mode it chooses. The
// main window builds one QAction per entry; the enabling rules are kept here so that they
// read like the table they come from.

#include <cstdint>
#include <span>
#include <string_view>

#include "editing/ToolMode.h"

namespace gelmira {

// When a command is enabled. Doc: a gel window is open; Set: a matchset is open; Twain: a
// scanner source manager was found.
enum class Enabling { Always, Doc, DocNotSet, NotSet, Set, DocAndSet, Twain };

enum class CheckMark {
    None,
    Toggle,   // the command toggles its own check mark
    Program,  // the program sets the mark (tool modes, language); a click leaves it alone
};

struct CommandInfo {
    const char* Name;      // the action's name, also the handler's name without "Execute"
    const char* Caption;   // German, with "&" before the mnemonic letter
    const char* Category;  // as in the command table: Datei, Bearbeiten, ...
    char Shortcut;         // Ctrl plus this letter; 0 = none
    Enabling Enabled;
    CheckMark Check;
    Tool Mode;         // the tool mode the command chooses; Tool::None = none
    const char* Hint;  // German "short|long" for its menu item and tool button
};

std::span<const CommandInfo> Commands();
// nullptr when there is no command of that name.
const CommandInfo* FindCommand(std::string_view name);

bool IsEnabled(Enabling rule, bool docOpen, bool matchsetOpen, bool twain);

// The command whose check mark shows the tool mode, nullptr for Tool::None.
const char* CommandOfMode(Tool mode);
// The tool button pressed in tool mode `mode`, nullptr when the mode has none.
const char* ToolButtonOfMode(Tool mode);
// The screen cursor of a tool mode: 1..10 the tool cursors, 0 the default arrow, -1 when
// choosing the mode leaves the cursor as it is.
int CursorOfMode(Tool mode);

}  // namespace gelmira
