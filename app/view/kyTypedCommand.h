// What the active model view makes of a line ended in the command pane, by the pane's prompt: a keyword
// or alias of the command table, the node numbers of a quick-drawn member, shell or brick, or the two nodes
// of a distance. Every refusal is one history line; the model is then unchanged.
#pragma once

#include <functional>
#include <string>

class CkvsCommandPane;
class CMainDoc;

inline constexpr const char* kQuickMemberPrompt = "Enter 2 node IDs: ";
inline constexpr const char* kQuickShellPrompt = "Enter 4 node IDs: ";
inline constexpr const char* kQuickBrickPrompt = "Enter 8 node IDs: ";
inline constexpr const char* kDistancePrompt = "Enter 2 distance node IDs to measure: ";

namespace kvsCmd {
// The view's Repeat Last Command (Enter or Space in the view while the command pane is hidden); it has no
// keyword of its own.
inline constexpr int ID_REPEAT_LAST_COMMAND = 33205;
// Settings > Tools > Distance between Two Nodes: the prompt of two typed node numbers.
inline constexpr int ID_DISTANCE_TWO_NODES = 33212;
} // namespace kvsCmd

// Whether Space ends the line typed after the prompt, as Enter does. Under the prompts that take node
// numbers a Space stays in the line, which Enter ends and which is read whole: a line that is not one node
// list ("dist 1,2") is refused whole instead of word by word, the words after the first making elements.
bool SpaceEndsLine(const std::string& prompt);

// The view a typed point goes to: its mouse mode decides what the entered points make, and the status
// bar shows a measured distance.
struct kyTypedDrawing {
    int mouseMode = 5;
    std::function<void(const std::string&)> status;
};

// `text` is the edit's whole text. Returns the command of a keyword, to be posted to the frame; 0 when the
// line was input of its own, refused or under a prompt that takes no text. Without a view the prompts of
// typed points take nothing.
int ProcessTypedCommand(CkvsCommandPane& pane, CMainDoc& doc, const std::string& text,
                        const kyTypedDrawing* drawing = nullptr);

// Quick Draw > Member, Shell4, Brick and Distance between Two Nodes: their prompt and, for the quick
// drawings, the running command. False for any other command.
bool StartTypedInput(CkvsCommandPane& pane, CMainDoc& doc, int commandId);

// The command of the document's last keyword, name or alias, to be posted to the frame; 0 when the keyword
// is empty or names no command. Nothing is written to the history.
int RepeatLastCommand(const CkvsCommandPane& pane, const CMainDoc& doc);
