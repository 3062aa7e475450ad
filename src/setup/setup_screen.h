// The Setup screen: the Maximus path and the two default records.
#pragma once

namespace qv {

struct AppState;

void RunSetup(AppState& st);

}  // namespace qv
