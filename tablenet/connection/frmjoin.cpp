#include "frmjoin.h"
