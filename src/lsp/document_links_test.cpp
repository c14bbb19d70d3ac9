// Links on the file names of include statements, resolved as the
// translation resolves them.
#include "lsp/document_links.h"

#include "support/lsp_fixture.h"

namespace qblx {
namespace {

using DocumentLinkTest = LspProjectTest;

TEST_F(DocumentLinkTest, LinksTheIncludedFiles) {
  Open("Links.pb",
       Joined({
           "#Lib = \"lib/\"",                                                                 // 0
           "IncludeFile #Lib + \"Shapes.pbi\" ; the shapes",                                  // 1
           "IncludePath \"lib\"",                                                             // 2
           "XIncludeFile \"Extra.pbi\" : IncludeBinary #PB_Compiler_FilePath + \"Edit.pb\"",  // 3
           "IncludeFile \"Missing.pbi\"",                                                     // 4
           "x$ = \"IncludeFile Main.pb\" ; IncludeFile \"Main.pb\"",                          // 5
       }));
  std::vector<std::string> links;
  const json found = Whole("textDocument/documentLink", "Links.pb")["result"];
  for (const json& link : found)
    links.push_back(std::to_string(link["range"]["start"]["line"].get<int>()) + ":" +
                    std::to_string(link["range"]["start"]["character"].get<int>()) + "-" +
                    std::to_string(link["range"]["end"]["character"].get<int>()) + " " +
                    link["target"].get<std::string>());
  EXPECT_EQ(links, (std::vector<std::string>{
                       "1:12-31 " + Uri("lib/Shapes.pbi"),
                       "3:13-24 " + Uri("lib/Extra.pbi"),
                       "3:41-74 " + Uri("Edit.pb"),
                   }));
}

// An include file's relative names start from the top source's folder, as
// the compiler reads them.
TEST_F(DocumentLinkTest, IncludeFilesResolveFromTheTopSource) {
  Open("Edit.pb");
  folder.Write("lib/Uses.pbi", "XIncludeFile \"lib/Scene.pbi\"\n");
  // The include file opened on its own would resolve "lib/Scene.pbi" from inside lib; once Top.pb
  // includes it, its names start from Top.pb's folder.
  Open("Top.pb", "XIncludeFile \"lib/Uses.pbi\"\n");
  const json links = Whole("textDocument/documentLink", "lib/Uses.pbi")["result"];
  // Exactly one link: the one XIncludeFile statement in lib/Uses.pbi.
  ASSERT_EQ(links.size(), 1u) << links;
  EXPECT_EQ(links[0]["target"], Uri("lib/Scene.pbi"));
}

}  // namespace
}  // namespace qblx
