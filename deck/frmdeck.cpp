#include "frmdeck.h"
