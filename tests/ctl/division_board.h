// A later-form msgarea.ctl as a Unix board keeps one: top-level areas
// around divisions local and fido, fido.retro nested in fido, values in a
// column, blank lines between blocks, and a comment above a block.
#pragma once

namespace qv::test {

// Holds one control file as a single string, since the compiler joins the adjacent literals; each
// ends in its own \n, the last included, with no CR. The trailing numbers count the text's lines
// from 1, so a line put in or taken out shifts every number after it. MsgDivisionEnd names no
// division, so order alone pairs it: the one at 34 closes retro, opened at 29, and the one at 35
// closes fido, opened at 24. In file order the areas are sysop, general, wanted, jokes, chat, c64
// and net, so counting from 0 c64 is block 5. Only general and c64 have a Desc.
inline constexpr const char* kDivisionBoard =
    "% Areas\n"                                   // 1
    "\n"                                          // 2
    "MsgArea sysop\n"                             // 3
    "    ACS     SysOp\n"                         // 4
    "    Style   Squish Local Pvt\n"              // 5
    "End MsgArea\n"                               // 6
    "\n"                                          // 7
    "MsgDivisionBegin local Normal . Local areas\n"  // 8
    "    MsgArea general\n"                       // 9
    "        ACS     Normal\n"                    // 10
    "        Desc    General chat\n"              // 11
    "    End MsgArea\n"                           // 12
    "\n"                                          // 13
    "    MsgArea wanted\n"                        // 14
    "        ACS     Normal\n"                    // 15
    "    End MsgArea\n"                           // 16
    "\n"                                          // 17
    "    % Jokes, kept clean\n"                   // 18
    "    MsgArea jokes\n"                         // 19
    "        ACS     Normal\n"                    // 20
    "    End MsgArea\n"                           // 21
    "MsgDivisionEnd\n"                            // 22
    "\n"                                          // 23
    "MsgDivisionBegin fido Normal . FidoNet\n"    // 24
    "    MsgArea chat\n"                          // 25
    "        ACS     Normal\n"                    // 26
    "    End MsgArea\n"                           // 27
    "\n"                                          // 28
    "    MsgDivisionBegin retro Normal . Old machines\n"  // 29
    "        MsgArea c64\n"                       // 30
    "            ACS     Normal\n"                // 31
    "            Desc    Commodore\n"             // 32
    "        End MsgArea\n"                       // 33
    "    MsgDivisionEnd\n"                        // 34
    "MsgDivisionEnd\n"                            // 35
    "\n"                                          // 36
    "MsgArea net\n"                               // 37
    "    ACS     Normal\n"                        // 38
    "    Style   Squish Net Pvt\n"                // 39
    "End MsgArea\n";                              // 40

}  // namespace qv::test
