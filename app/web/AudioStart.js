// SDL2 asks emscripten to resume its audio context on the first keydown, mousedown and
// touchstart, on the document and on the canvas alike. A touchstart is no user gesture, so on a
// phone both resumes are refused, each with a warning, and the sound starts no sooner. The page
// resumes the context itself, on the events that are gestures (web/page.js).
mergeInto(LibraryManager.library, {
  $autoResumeAudioContext: function (context, elements) {}
});
