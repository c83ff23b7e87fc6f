// An empty module: no other module loads it.
namespace VxBlankB {
void ModuleInit() {}
}  // namespace VxBlankB
