; Vectors and rectangles from a module, with and without its name
XIncludeFile "lib/geo.pbi"

Define *a.Geo::Vec2 = NewObject.Geo::Vec2(3, 4)
Debug StrD(*a\Length(), Geo::#Precision)

Define *b.Geo::Vec2 = NewObject.Geo::Vec2(1, 2)
*a\Add(*b)
Debug *a\ToString()

UseModule Geo
Define *r.Rect = NewObject.Rect(0, 0, 4, 2.5)
Debug StrD(*r\Area(), #Precision)
Debug *r\corner\ToString()
*r\corner\Add(*a)
Debug *r\corner\ToString()

*r = FreeObject
*b = FreeObject
*a = FreeObject
Debug "done"
