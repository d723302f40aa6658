/*
 * Paints the root window's background either as a solid colour or as an image tiled over a
 * screen-sized pixmap, through one X11Connection. The colour is stored in a root property, so the
 * constructor of a later instance reads it back, and clearImage falls back to it. Setting an image
 * first releases the pixmap an earlier setter published. The new pixmap is then installed as the
 * root's background and published under both pixmap properties, with the connection's resources
 * kept after it closes. Each change ends in repaint, which clears the root so the server redraws
 * it, then syncs.
 */
#include "platform/x11_root_background.h"

#include <algorithm>
#include <cstdlib>

#include "platform/x11_connection.h"

namespace qx {

namespace {

constexpr const char* kColourProperty = "_QX_BACKGROUND_COLOR";
constexpr const char* kRootPixmap = "_XROOTPMAP_ID";
constexpr const char* kSetterPixmap = "ESETROOT_PMAP_ID";

std::uint16_t Channel(std::uint32_t rgb, int shift) {
  // Widens an 8-bit channel to X's 16-bit range by repeating the byte: 0x80 * 0x101 = 0x8080, and
  // 0xFF becomes 0xFFFF.
  return static_cast<std::uint16_t>(((rgb >> shift) & 0xFF) * 0x101);
}

}  // namespace

RootBackground::RootBackground(std::unique_ptr<X11Connection> x) : x_(std::move(x)) {
  // Only the low 24 bits are kept; without the property the colour stays 0, black.
  if (const auto kept = x_->cardinals(x_->root(), x_->atom(kColourProperty)); !kept.empty())
    colour_ = kept.front() & 0xFFFFFF;
}

RootBackground::~RootBackground() = default;

std::unique_ptr<RootBackground> RootBackground::Open(std::string& why) {
  auto x = X11Connection::Open(why);
  if (!x) return nullptr;
  return std::unique_ptr<RootBackground>(new RootBackground(std::move(x)));
}

int RootBackground::screenWidth() const { return x_->screen().width_in_pixels; }
int RootBackground::screenHeight() const { return x_->screen().height_in_pixels; }

std::uint32_t RootBackground::pixelOf(std::uint32_t rgb) {
  xcb_connection_t* c = x_->connection();
  xcb_alloc_color_reply_t* reply = xcb_alloc_color_reply(
      c,
      xcb_alloc_color(c, x_->screen().default_colormap, Channel(rgb, 16), Channel(rgb, 8),
                      Channel(rgb, 0)),
      nullptr);
  // When the default colormap cannot give the colour, the screen's black pixel is used; the reply
  // is freed in either case.
  const std::uint32_t pixel = reply ? reply->pixel : x_->screen().black_pixel;
  std::free(reply);
  return pixel;
}

bool RootBackground::repaint() {
  // A width and height of 0 clear from the origin to the window's edges, so the whole root is
  // redrawn from its background.
  xcb_clear_area(x_->connection(), 0, x_->root(), 0, 0, 0, 0);
  return x_->sync();
}

bool RootBackground::setColour(std::uint32_t rgb) {
  // colour_ is masked before it is written, so the property and the field hold the same value.
  colour_ = rgb & 0xFFFFFF;
  xcb_change_property(x_->connection(), XCB_PROP_MODE_REPLACE, x_->root(),
                      x_->atom(kColourProperty), XCB_ATOM_CARDINAL, 32, 1, &colour_);
  // Setting a colour also takes any image away and shows the colour.
  return clearImage();
}

bool RootBackground::clearImage() {
  releaseSharedPixmap();
  // The values follow the mask's bit order, BACK_PIXMAP then BACK_PIXEL; with a pixel given, the
  // root is painted in that plain colour.
  const std::uint32_t values[] = {XCB_BACK_PIXMAP_NONE, pixelOf(colour_)};
  xcb_change_window_attributes(x_->connection(), x_->root(),
                               XCB_CW_BACK_PIXMAP | XCB_CW_BACK_PIXEL, values);
  return repaint();
}

// The pixmap an earlier background setter left for others goes: when both
// properties name it, its client kept it alive on purpose and is ended to
// free it (a pixmap of this very connection is simply freed). A pixmap named
// by _XROOTPMAP_ID alone belongs to a running desktop program and is left.
void RootBackground::releaseSharedPixmap() {
  xcb_connection_t* c = x_->connection();
  const xcb_atom_t rootAtom = x_->atom(kRootPixmap), setterAtom = x_->atom(kSetterPixmap);
  const auto root = x_->cardinals(x_->root(), rootAtom);
  const auto setter = x_->cardinals(x_->root(), setterAtom);
  // Acts only when both properties name the same non-zero pixmap; otherwise the properties are
  // just deleted below.
  if (!root.empty() && !setter.empty() && root.front() == setter.front() && setter.front() != 0) {
    const xcb_setup_t* setup = xcb_get_setup(c);
    // A resource id carries its client's base in the bits outside resource_id_mask. When those
    // bits match this connection's base, the pixmap is freed directly; otherwise its owner client
    // is killed, which frees the resources it kept.
    if ((setter.front() & ~setup->resource_id_mask) == setup->resource_id_base)
      xcb_free_pixmap(c, setter.front());
    else
      xcb_kill_client(c, setter.front());
  }
  // Both properties are deleted whether or not a pixmap was released, so no program goes on
  // reading an old id.
  xcb_delete_property(c, x_->root(), rootAtom);
  xcb_delete_property(c, x_->root(), setterAtom);
}

void RootBackground::shareRootPixmap(std::uint32_t pixmap) {
  xcb_connection_t* c = x_->connection();
  for (const char* name : {kRootPixmap, kSetterPixmap})
    xcb_change_property(c, XCB_PROP_MODE_REPLACE, x_->root(), x_->atom(name), XCB_ATOM_PIXMAP,
                        32, 1, &pixmap);
  // The pixmap outlives this connection; the next setter frees it.
  xcb_set_close_down_mode(c, XCB_CLOSE_DOWN_RETAIN_PERMANENT);
}

bool RootBackground::setImage(const RootImage& image) {
  const xcb_screen_t& screen = x_->screen();
  // Refuses empty images, a pixel vector that is not width*height long, and roots shallower than
  // 24 bits, since each pixel is sent as four bytes.
  if (image.width <= 0 || image.height <= 0 ||
      image.pixels.size() != std::size_t(image.width) * image.height || screen.root_depth < 24)
    return false;
  const std::uint32_t whole = tiledOverScreen(image);
  // The new pixmap is drawn first. Releasing the old one deletes both properties, so
  // shareRootPixmap must come after this call.
  releaseSharedPixmap();
  const std::uint32_t values[] = {whole};
  xcb_change_window_attributes(x_->connection(), x_->root(), XCB_CW_BACK_PIXMAP, values);
  shareRootPixmap(whole);
  return repaint();
}

// A pixmap of the screen's size with `image` repeated over it from the top
// left corner.
std::uint32_t RootBackground::tiledOverScreen(const RootImage& image) {
  const xcb_screen_t& screen = x_->screen();
  xcb_connection_t* c = x_->connection();
  const xcb_pixmap_t pixmap = xcb_generate_id(c);
  xcb_create_pixmap(c, screen.root_depth, pixmap, x_->root(), image.width, image.height);
  const xcb_gcontext_t gc = xcb_generate_id(c);
  xcb_create_gc(c, gc, pixmap, 0, nullptr);
  // Rows in pieces that fit one request (four bytes a pixel in depth 24 and 32).
  const std::size_t rowBytes = std::size_t(image.width) * 4;
  // The maximum request length is in 4-byte units, and 64 bytes are left for the request header. A
  // limit of 65535 units gives 262076 bytes, which fits 34 rows of a 1920-wide image at 7680 bytes
  // a row.
  const std::size_t maxBytes = xcb_get_maximum_request_length(c) * 4 - 64;
  // At least one row is sent at a time, even when a single row is over the limit.
  const int rowsAtOnce = std::max<int>(1, int(maxBytes / rowBytes));
  for (int y = 0; y < image.height; y += rowsAtOnce) {
    // The last piece takes what is left: a height of 100 sent 34 rows at a time goes as 34, 34 and
    // 32 rows.
    const int rows = std::min(rowsAtOnce, image.height - y);
    const auto* first = &image.pixels[std::size_t(y) * image.width];
    xcb_put_image(c, XCB_IMAGE_FORMAT_Z_PIXMAP, pixmap, gc, image.width, rows, 0, y, 0,
                  screen.root_depth, rows * rowBytes,
                  reinterpret_cast<const std::uint8_t*>(first));
  }
  xcb_free_gc(c, gc);
  const xcb_pixmap_t whole = xcb_generate_id(c);
  xcb_create_pixmap(c, screen.root_depth, whole, x_->root(), screen.width_in_pixels,
                    screen.height_in_pixels);
  const xcb_gcontext_t tiler = xcb_generate_id(c);
  const std::uint32_t tiling[] = {XCB_FILL_STYLE_TILED, pixmap};
  // With a tiled fill style and the default tile origin of 0,0, the image repeats from the top
  // left corner.
  xcb_create_gc(c, tiler, whole, XCB_GC_FILL_STYLE | XCB_GC_TILE, tiling);
  const xcb_rectangle_t all = {0, 0, screen.width_in_pixels, screen.height_in_pixels};
  xcb_poly_fill_rectangle(c, whole, tiler, 1, &all);
  xcb_free_gc(c, tiler);
  // Once the fill is queued, the image-sized pixmap is no longer needed; only the screen-sized one
  // is kept and returned.
  xcb_free_pixmap(c, pixmap);
  return whole;
}

std::uint32_t RootBackground::pixelAt(int x, int y) { return pixelIn(x_->root(), x, y); }

std::optional<std::uint32_t> RootBackground::sharedPixelAt(int x, int y) {
  const auto pixmap = x_->cardinals(x_->root(), x_->atom(kRootPixmap));
  // Nothing when no pixmap is named, or when the geometry request fails because the id no longer
  // names a drawable.
  if (pixmap.empty()) return std::nullopt;
  auto geometry = xcb_get_geometry_reply(x_->connection(),
                                         xcb_get_geometry(x_->connection(), pixmap.front()), nullptr);
  if (!geometry) return std::nullopt;
  std::free(geometry);
  return pixelIn(pixmap.front(), x, y);
}

std::uint32_t RootBackground::pixelIn(std::uint32_t drawable, int x, int y) {
  xcb_connection_t* c = x_->connection();
  xcb_get_image_reply_t* reply = xcb_get_image_reply(
      c, xcb_get_image(c, XCB_IMAGE_FORMAT_Z_PIXMAP, drawable, x, y, 1, 1, 0xFFFFFFFF), nullptr);
  std::uint32_t pixel = 0;
  if (reply && xcb_get_image_data_length(reply) >= 4)
    pixel = *reinterpret_cast<const std::uint32_t*>(xcb_get_image_data(reply));
  std::free(reply);
  return pixel & 0xFFFFFF;
}

}  // namespace qx
