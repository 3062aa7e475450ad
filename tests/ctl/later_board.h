// A small later-form msgarea.ctl of our own: divisions (one nested), CR LF
// with one LF line, tabs and blanks mixed, values longer than their fields,
// keywords no field holds, comments inside blocks, a second Override, and a
// last line without an end.
#pragma once

namespace qv::test {

inline constexpr const char* kLaterMsgBoard =
    "% Our test board\r\n"                                   // 1
    "\r\n"                                                   // 2
    "MsgDivisionBegin local Normal . Local areas\r\n"        // 3
    "    MsgArea GENERAL\r\n"                                // 4
    "\tACS\tNormal\r\n"                                      // 5
    "\tDesc\tGeneral chat\r\n"                               // 6
    "\t% a comment inside the block\r\n"                     // 7
    "\tStyle\tSquish Local Pub Hidden\r\n"                   // 8
    "\tPath\tspool/msgbase/general\r\n"                      // 9
    "\tOwner\tSysop\r\n"                                     // 10
    "    End MsgArea\r\n"                                    // 11
    "\r\n"                                                   // 12
    "MsgDivisionBegin staff SysOp . Staff only\r\n"          // 13
    "    MsgArea SYSOP\r\n"                                  // 14
    "\tACS\tSysOp\r\n"                                       // 15
    "\tDescription\tA description well beyond thirty characters\r\n"  // 16
    "\tstyle\t*.MSG  loc Pvt   \r\n"                         // 17
    "\tPath\t/var/max/spool/msgbase/staff/sysop/private\r\n" // 18
    "\tRenum Days  1000\r\n"                                 // 19
    "\tFrobnicate yes please\r\n"                            // 20
    "    End MsgArea\r\n"                                    // 21
    "MsgDivisionEnd\r\n"                                     // 22
    "MsgDivisionEnd\r\n"                                     // 23
    "\r\n"                                                   // 24
    "MsgArea NET\n"                                          // 25
    "  ACS Sysop\r\n"                                        // 26
    "  Style Net Pvt Audit\r\n"                              // 27
    "  Path Msg\\Net\r\n"                                    // 28
    "  Override MSG Browse Normal\r\n"                       // 29
    "  Override MSG Upload Extra\r\n"                        // 30
    "End MsgArea";                                           // 31

}  // namespace qv::test
