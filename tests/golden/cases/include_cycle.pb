IncludeFile "include_cycle\ping.pbi"
Debug "done"
