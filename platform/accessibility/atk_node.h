// The ATK objects of the tree (see atk_bridge.h): GObject types over a NodeKey, answering every
// question through the bridge, and a defunct object's last answers once its window is gone.
#pragma once

#include <atk/atk.h>

#include <cstdint>
#include <functional>
#include <string>

#include "platform/accessibility/atk_bridge.h"

namespace kes::a11y {

enum class NodeKind { Application, Window, Text, Action, Selection, Table, Plain };

struct NodeData {
    AccessibilityBridge* bridge = nullptr;  // nullptr once the object is defunct
    NodeKey key;
    bool application = false;
    // What the bus was last told, to tell it only changes.
    std::uint64_t told_states = 0;
    std::string told_name;
    std::string told_text;
    int told_caret = 0;
    int told_selection_start = 0;
    int told_selection_end = 0;
    // The last name handed to ATK, kept alive for it and answered once the object is defunct.
    std::string name;
};

// A new object (one reference, the caller's).
AtkObject* NewNode(NodeKind kind, AccessibilityBridge* bridge, NodeKey key);
NodeData* DataOf(AtkObject* object);
AtkRole AtkRoleOf(Role role);
// The name and text a node shows now (its last ones once defunct).
std::string NodeName(AtkObject* object);
std::string NodeText(AtkObject* object);
// Hands the application object's name and the toolkit's to ATK's utility class. The ATK bridge
// sends events only once it has added its listeners, which it does when it learns that a client
// listens (after start, or again after a time without clients): `listening` runs then.
void InstallAtkUtil(AtkObject* root, std::function<void()> listening = {});
// Calls the key listeners ATK's utility class was given; true when one consumed the key.
bool NotifyKeyListeners(AtkKeyEventStruct* event);

}  // namespace kes::a11y
