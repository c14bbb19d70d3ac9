; Main program
IncludeFile "include_tree\lib\a.pbi"
*a.Animal = NewObject.Animal("Rex")
*a\Speak()
*a = FreeObject
