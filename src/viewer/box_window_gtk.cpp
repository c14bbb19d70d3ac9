/*
 * Builds and runs a modal, non-resizable GTK dialog with one OK button, an optional themed icon
 * and a wrapped, selectable label, and blocks until it is answered or closed. GtkBoxPlatform sends
 * OK-only message boxes here and passes any other button set on to the forwarded platform.
 */
#include "viewer/box_window_gtk.h"

#include <gtk/gtk.h>

#include <string>

namespace qblx {
namespace {

const char* IconName(BoxIcon icon) {
  switch (icon) {
    case BoxIcon::Error: return "dialog-error";
    case BoxIcon::Warning: return "dialog-warning";
    case BoxIcon::Information: return "dialog-information";
    case BoxIcon::Question: return "dialog-question";
    // With no icon name, RunBoxWindow packs only the label into the row.
    case BoxIcon::None: return nullptr;
  }
  return nullptr;
}

}  // namespace

void RunBoxWindow(StrView title, StrView text, BoxIcon icon, bool atPointer) {
  const std::string titleText = ToUtf8(title), bodyText = ToUtf8(text);
  GtkWidget* dialog = gtk_dialog_new_with_buttons(titleText.c_str(), nullptr, GTK_DIALOG_MODAL,
                                                  "OK", GTK_RESPONSE_OK, nullptr);
  gtk_window_set_resizable(GTK_WINDOW(dialog), FALSE);
  gtk_window_set_position(GTK_WINDOW(dialog), atPointer ? GTK_WIN_POS_MOUSE : GTK_WIN_POS_CENTER);
  gtk_window_set_keep_above(GTK_WINDOW(dialog), TRUE);
  gtk_dialog_set_default_response(GTK_DIALOG(dialog), GTK_RESPONSE_OK);

  GtkWidget* row = gtk_box_new(GTK_ORIENTATION_HORIZONTAL, 12);
  gtk_container_set_border_width(GTK_CONTAINER(row), 12);
  if (const char* name = IconName(icon)) {
    GtkWidget* image = gtk_image_new_from_icon_name(name, GTK_ICON_SIZE_DIALOG);
    gtk_widget_set_valign(image, GTK_ALIGN_START);
    gtk_box_pack_start(GTK_BOX(row), image, FALSE, FALSE, 0);
  }
  GtkWidget* label = gtk_label_new(bodyText.c_str());
  gtk_label_set_xalign(GTK_LABEL(label), 0.0f);
  gtk_label_set_line_wrap(GTK_LABEL(label), TRUE);
  // Lines wrap at about 80 characters, so a long message grows downwards instead of widening the
  // box.
  gtk_label_set_max_width_chars(GTK_LABEL(label), 80);
  gtk_label_set_selectable(GTK_LABEL(label), TRUE);
  gtk_box_pack_start(GTK_BOX(row), label, TRUE, TRUE, 0);
  gtk_box_pack_start(GTK_BOX(gtk_dialog_get_content_area(GTK_DIALOG(dialog))), row, TRUE, TRUE, 0);
  gtk_widget_show_all(dialog);
  // The button, not the selectable text, takes Return.
  gtk_widget_grab_focus(gtk_dialog_get_widget_for_response(GTK_DIALOG(dialog), GTK_RESPONSE_OK));
  gtk_window_present(GTK_WINDOW(dialog));
  // gtk_dialog_run blocks in a nested main loop until a response arrives; Escape and the close
  // button also end it.
  gtk_dialog_run(GTK_DIALOG(dialog));
  gtk_widget_destroy(dialog);
  while (gtk_events_pending()) gtk_main_iteration();
}

// Matching is exact and case-sensitive: "Error" gives BoxIcon::None.
BoxIcon BoxIconNamed(StrView name) {
  if (name == u"error") return BoxIcon::Error;
  if (name == u"warning") return BoxIcon::Warning;
  if (name == u"information") return BoxIcon::Information;
  if (name == u"question") return BoxIcon::Question;
  return BoxIcon::None;
}

BoxAnswer GtkBoxPlatform::MessageBox(StrView title, StrView text, BoxIcon icon,
                                     BoxButtons buttons) {
  // The viewer asks nothing: its boxes have an OK button only.
  if (buttons != BoxButtons::Ok) return ForwardingPlatform::MessageBox(title, text, icon, buttons);
  RunBoxWindow(title, text, icon);
  return BoxAnswer::Ok;
}

}  // namespace qblx
