// The Setup screen: the Maximus path and the two default records.
#pragma once

#include "config/config.h"
#include "console/console.h"
#include "records/area_lists.h"

namespace qv {

// The default records are edited on the lists' forms, in their buffers.
void RunSetup(Console& con, Config& cfg, MsgAreaList& msgs, FileAreaList& files);

}  // namespace qv
