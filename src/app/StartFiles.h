#pragma once

#include <string>
#include <vector>

namespace pelmora {

class TPelmoraForm;

// Adds the files of the command line to the lists of `window` as soon as the event loop runs,
// as "Add files..." adds them: each sorted into the category of its size, and each refusal
// told in a message over the window, which is up by then.
void addFilesOnceShown(TPelmoraForm& window, const std::vector<std::string>& files);

} // namespace pelmora
