// Placeholder until this part is built.
namespace qv {}
