/*
 * Registers the label's string, font size and alignment for reflection.
 */
#include "engine/ui/Text.h"

namespace ff {

FF_REGISTER(Text) {
    t.FF_FIELD(text).FF_FIELD(fontSize).FF_FIELD(alignment);
}

}  // namespace ff
