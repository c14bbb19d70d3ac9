XIncludeFile "include_cycle\pong.pbi"
Procedure Ping() : EndProcedure
