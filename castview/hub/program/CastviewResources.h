#pragma once
// Castview's resources: its string table, icon, accelerator table and the
// status window's template.
namespace CV2004 {

// Idempotent: every window that needs a resource may call it.
void RegisterCastviewResources();

}  // namespace CV2004
