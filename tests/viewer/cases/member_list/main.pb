XIncludeFile "lib\model.pbi"
Define *doc.Document = NewObject.Document("a.txt")
*doc\
