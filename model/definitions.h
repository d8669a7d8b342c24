#pragma once
// The ten named data view definitions the grids and data stores are bound to.
namespace vandra::model {

// Registers the definitions with the engine; calling it again does nothing.
void registerDefinitions();

}  // namespace vandra::model
