#include "game/fx/Readme.h"

namespace ff::game {

FF_REGISTER(Readme) {
    t.FF_FIELD(icon).FF_FIELD(title).FF_FIELD(sections).FF_FIELD(loadedLayout);
}

// The nested record keeps the name it is known by, "Readme.Section", which FF_CLASS cannot
// spell; its registration is the same as the macro's.
static const ::ff::TypeRegistrar<Readme::Section> ff_registrar_ReadmeSection{};
void Readme::Section::Reflect(::ff::TypeBuilder<Section>& t) {
    t.FF_FIELD(heading).FF_FIELD(text).FF_FIELD(linkText).FF_FIELD(url);
}

}  // namespace ff::game
