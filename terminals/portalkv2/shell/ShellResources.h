#pragma once
// Resource 128 of the serial terminals that share the shell: the main
// frame's menu (File, Communications, Command, Capture, Upload, Tools,
// Options, Help), its accelerators, icon and title.
namespace PT95 {

// Registers them once, with `programName` in the About item and the title.
void RegisterShellResources(const char* programName);

}  // namespace PT95
