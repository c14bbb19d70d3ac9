IncludeFile "b_QBLX_INCLUDE.pbi"
Debug "a"
