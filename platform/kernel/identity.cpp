// The program's identity as registered before main; one copy for the whole process.
#include "platform/identity.h"

namespace brixel::platform {
namespace {

ProgramIdentity& stored() {
  // A function-local object, so registering from another file's static initialiser is safe in any order.
  static ProgramIdentity identity;
  return identity;
}

}  // namespace

void register_program_identity(const ProgramIdentity& identity) {
  stored() = identity;
}

const ProgramIdentity& program_identity() {
  return stored();
}

}  // namespace brixel::platform
