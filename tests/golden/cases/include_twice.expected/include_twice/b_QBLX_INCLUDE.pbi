XIncludeFile "include_twice\a_QBLX_INCLUDE.pbi"
Procedure UseCounter()
  Protected *k.Counter = Counter_QBLX_NewObject()
  *k\Increment(*k)
EndProcedure
