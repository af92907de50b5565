#include "deckrules.h"
