XIncludeFile "include_cycle\pong_QBLX_INCLUDE.pbi"
Procedure Ping() : EndProcedure
