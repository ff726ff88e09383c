#pragma once
// Where saved progress lives: $XDG_DATA_HOME/shardfall, or ~/.local/share/shardfall when
// XDG_DATA_HOME is unset, empty or relative (the XDG base directory rules).
#include <filesystem>

namespace engine::DataFolder {

// From these two variables (either may be null); empty when neither gives an absolute folder.
std::filesystem::path For(const char* xdgDataHome, const char* home);
// From the environment, falling back to the account's home folder when HOME is unset.
std::filesystem::path Default();

// Earlier versions kept the saves one folder deeper ("shardfall/shardfall"). Moves what is there
// up into `folder` when `folder` has no saves yet, and removes the old folder once it is empty.
// Returns the folder that holds the saves: `folder`, or the old one if they could not be moved.
std::filesystem::path CarryOverOld(const std::filesystem::path& folder);

}  // namespace engine::DataFolder
