// Input echoed in a message: the kit's Excerpt (kit/excerpt.h).
#pragma once

#include "kit/excerpt.h"

using kit::Excerpt;
