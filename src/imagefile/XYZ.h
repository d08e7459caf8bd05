#pragma once

namespace pelmora {

// Registers the XYZ image kind with the picture registry under "XYZ".
void RegisterXYZFormat();

} // namespace pelmora
