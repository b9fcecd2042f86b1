// The module's code lives in the rtas_* libraries linked whole into it; this
// file only gives the shared library a source of its own.
namespace rtas {
int moduleAnchor = 0;
}
