#pragma once

#include <string>

namespace pelmora {

// The batch importer speaks English only. The loader and the writers it shares with the
// window raise some errors in the window's platform texts ("Datei %s kann nicht geöffnet
// werden. %s", "Fehler"); this gives a message of one of those forms in the importer's own
// words, the texts that fill its "%s" kept. Any other message is returned as it is.
std::string inEnglish(const std::string& message);

} // namespace pelmora
