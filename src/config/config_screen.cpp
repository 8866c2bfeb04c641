/*
 * Writes the whole configuration under a trap of its own for that write.
 */
#include "config/config_screen.h"

#include "config/config_file.h"
#include "flow/trap_scope.h"

namespace vp {

void saveConfiguration(ConfigScreen p) {
    TrapScope saving(p.trap, Point::directoryProblem);
    writeConfiguration(p.files(), p.config);
}

}  // namespace vp
