XIncludeFile "include_cycle\ping.pbi"
Procedure Pong() : EndProcedure
