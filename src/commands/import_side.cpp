// The new echo areas, the same for every form.
#include "commands/import_side.h"

#include "ctl/later_tables.h"
#include "records/area_values.h"
#include "records/list_ops.h"

namespace qv {

// Opens a place for each Add entry of the plan, one position further on each time, fills the
// list's one record buffer and stores it there, so the new areas stand in plan order.
void AddEchoAreas(const Config& cfg, MsgAreaList& msgs, int after, const ImportPlan& plan) {
  int pos = after;
  for (const ImportEntry& e : plan.entries) {
    if (e.outcome != ImportOutcome::Add) continue;
    ++pos;
    // With 5 areas and after = 3, the first new area takes 4, so the old 4 and 5 move up first;
    // past the end nothing moves.
    if (pos <= msgs.count) ShiftAreas(msgs, pos, msgs.count, +1);
    ++msgs.count;
    ClearRecord(msgs);
    MsgAreaRecord& rec = msgs.buffer;
    rec.AreaNum.Set(pos);
    ApplyMsgDefaults(cfg, rec);
    std::string desc = e.echo.description.substr(0, later::LaterWordOf(LaterKind::Msg, QV_MSG_FIELD(MsgInfo)).limit);
    SetFileValue(msgs, QV_MSG_FIELD(AreaName), e.echo.tag);
    SetFileValue(msgs, QV_MSG_FIELD(MsgName), e.echo.tag);
    if (!desc.empty()) SetFileValue(msgs, QV_MSG_FIELD(MsgInfo), desc);
    SetFileValue(msgs, QV_MSG_FIELD(Path), e.path);
    if (!e.echo.type.empty()) rec.Type.Set(e.echo.type);
    rec.Local.Set(false);
    rec.Matrix.Set(false);
    rec.Conference.Set(false);
    rec.EchoMail.Set(true);
    StoreRecord(msgs, pos);
  }
}

}  // namespace qv
