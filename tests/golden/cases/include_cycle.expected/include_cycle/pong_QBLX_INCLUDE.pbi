XIncludeFile "include_cycle\ping_QBLX_INCLUDE.pbi"
Procedure Pong() : EndProcedure
