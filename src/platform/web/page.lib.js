// Parts of emscripten's own JavaScript that SDL's audio back end calls without asking for them.
mergeInto(LibraryManager.library, {
  wp_page_needs__deps: ['$autoResumeAudioContext', '$dynCall'],
  wp_page_needs: function() {},
});
