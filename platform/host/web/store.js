// The page's store: the data directory /data lives in the browser's IndexedDB. It is read in
// full before main runs (so the game starts with the progress of the last visit), and written
// back each time the game has made a save durable (the settings store's directory sync calls
// Module.zvPersist). The write-back starts once the save's own steps are all done (in the
// page's next task: a save makes its directory durable more than once on its way). One runs at
// a time; a save that arrives meanwhile is written by one more pass after it.
// Module.zvWritingBack, when set, is told as each pass starts (the page's tests reload there). Each pass is one IndexedDB transaction, which commits whole or not at
// all: a reload or a closed tab in the middle of one leaves the previous save intact.
Module.preRun = Module.preRun || [];
Module.preRun.push(() => {
  FS.mkdir("/data");
  FS.mount(IDBFS, {}, "/data");
  addRunDependency("zv-store");
  FS.syncfs(true, (error) => {
    if (error) err("store: the saved progress could not be read: " + error);
    removeRunDependency("zv-store");
  });
});

Module.zvPersist = (() => {
  let running = false;
  let again = false;
  let failedInARow = 0;
  let scheduled = false;
  const pass = () => {
    running = true;
    again = false;
    FS.syncfs(false, (error) => {
      running = false;
      if (error) {
        // A file listed for the pass may be gone by the time it is read (a later save moved it):
        // the pass is made again on the files as they are now, a few times at most.
        failedInARow++;
        err("store: writing the progress back failed (" + error + ")" + (failedInARow < 4 ? "; trying again" : ""));
        if (failedInARow < 4) again = true;
      } else {
        failedInARow = 0;
        Module.zvSavesWritten = (Module.zvSavesWritten || 0) + 1;
      }
      if (again) setTimeout(pass, 0);
    });
    if (Module.zvWritingBack) Module.zvWritingBack();
  };
  return () => {
    if (scheduled) return;
    scheduled = true;
    setTimeout(() => {
      scheduled = false;
      if (running) again = true;
      else pass();
    }, 0);
  };
})();
