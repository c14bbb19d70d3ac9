IncludeFile "b.pbi"
Debug "a"
