/* TrueType outlines with their own hinting, drawn by the anti-aliasing rasteriser: no
 * Type 1, CFF, bitmap or Windows fonts, no auto-hinter (a hinted TrueType font never asks for
 * it at the normal target SDL_ttf uses), no monochrome, SDF or SVG rendering. */
FT_USE_MODULE(FT_Driver_ClassRec, tt_driver_class)
FT_USE_MODULE(FT_Module_Class, sfnt_module_class)
FT_USE_MODULE(FT_Renderer_Class, ft_smooth_renderer_class)
