#include "platform/Exceptions.h"

// Anchors the exception classes in one object file.
