#include "deckdocument.h"
